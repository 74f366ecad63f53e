// Measures a built program as a whole process on an X display:
//
//   process_probe startup REPS -- [VAR=VALUE...] PROGRAM [ARG...] -- [VAR=VALUE...] BASELINE [ARG...]
//     time from exec to the first top-level window mapped, for the program and
//     for a baseline program, alternately; prints startup_ms (median of the
//     program) and startup_ratio (its median against the baseline's).
//
//   process_probe idle NAME SETTLE_S MEASURE_S -- [VAR=VALUE...] PROGRAM [ARG...]
//     CPU time (user + system, all threads) that the program uses over
//     MEASURE_S seconds, after SETTLE_S seconds to start up; prints NAME as a
//     share of one core in percent.
//
// Each program is started with the probe's environment plus its VAR=VALUE
// assignments; its standard output is discarded.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include "proc_stat.h"
#include "stats.h"

namespace {

struct Command {
    std::vector<std::string> environment;  // VAR=VALUE
    std::vector<std::string> arguments;    // program first
};

bool isAssignment(const std::string& token) {
    const std::size_t equals = token.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    for (std::size_t i = 0; i < equals; ++i) {
        const char c = token[i];
        if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (i > 0 && c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// The commands after the first "--", separated by "--".
std::vector<Command> parseCommands(int argc, char** argv, int first) {
    std::vector<Command> commands;
    for (int i = first; i < argc; ++i) {
        const std::string token = argv[i];
        if (token == "--") {
            commands.emplace_back();
            continue;
        }
        if (commands.empty()) break;
        Command& command = commands.back();
        if (command.arguments.empty() && isAssignment(token))
            command.environment.push_back(token);
        else
            command.arguments.push_back(token);
    }
    return commands;
}

// A started program; it is signalled only while it has not been reaped, so
// that its id is never one the system has handed on.
class Child {
public:
    explicit Child(const Command& command) : pid_(fork()) {
        if (pid_ == 0) execute(command);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }

    bool exited() {
        if (!started()) return true;
        if (!reaped_) reaped_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
        return reaped_;
    }

    void stop() {
        if (!started() || reaped_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }

private:
    [[noreturn]] static void execute(const Command& command) {
        for (const std::string& assignment : command.environment) {
            const std::size_t equals = assignment.find('=');
            setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
        }
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "process_probe: cannot start %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }

    pid_t pid_;
    bool reaped_ = false;
};

// Milliseconds from exec to the first top-level window mapped; negative when
// the program ended or showed nothing within the time-out.
double timeToFirstWindow(Display* display, const Command& command) {
    const Window root = DefaultRootWindow(display);
    XSync(display, True);  // forget what earlier runs left behind
    const bench::Clock::time_point start = bench::Clock::now();
    Child child(command);
    if (!child.started()) return -1.0;
    double result = -1.0;
    const auto deadline = start + std::chrono::seconds(30);
    while (result < 0 && bench::Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
                result = bench::millisecondsSince(start);
                break;
            }
        }
        if (result >= 0 || child.exited()) break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 5);
    }
    return result;
}

int startup(int argc, char** argv) {
    if (argc < 3) return 2;
    const int repetitions = std::atoi(argv[2]);
    const std::vector<Command> commands = parseCommands(argc, argv, 3);
    if (repetitions < 1 || commands.size() != 2 || commands[0].arguments.empty() || commands[1].arguments.empty())
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "process_probe: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    constexpr int kWarmUp = 2;
    bench::Samples program, baseline;
    for (int run = 0; run < kWarmUp + repetitions; ++run) {
        // Alternating, so that a busy spell of the machine hits both alike.
        for (int which = 0; which < 2; ++which) {
            const double ms = timeToFirstWindow(display, commands[std::size_t(which)]);
            if (ms < 0) {
                std::fprintf(stderr, "process_probe: %s showed no window\n",
                             commands[std::size_t(which)].arguments[0].c_str());
                return 1;
            }
            if (run >= kWarmUp) (which == 0 ? program : baseline).add(ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    XCloseDisplay(display);

    bench::report("startup_ms", program.median(), "ms");
    bench::report("startup_ratio", program.median() / baseline.median(), "x");
    bench::note("startup: program median %.1f ms (min %.1f), minimal frame median %.1f ms (min %.1f), %zu runs each",
                program.median(), program.min(), baseline.median(), baseline.min(), program.size());
    return 0;
}

// utime + stime of the whole process, in clock ticks; negative if unreadable.
long long cpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return bench::cpuTicksFromStat(content);
}

int idle(int argc, char** argv) {
    if (argc < 5) return 2;
    const std::string name = argv[2];
    const double settleSeconds = std::atof(argv[3]);
    const double measureSeconds = std::atof(argv[4]);
    const std::vector<Command> commands = parseCommands(argc, argv, 5);
    if (commands.size() != 1 || commands[0].arguments.empty() || measureSeconds <= 0) return 2;

    Child child(commands[0]);
    if (!child.started()) return 1;
    const pid_t pid = child.pid();
    std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    const long long before = cpuTicks(pid);
    const bench::Clock::time_point start = bench::Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(measureSeconds));
    const long long after = cpuTicks(pid);
    const double wallSeconds = bench::millisecondsSince(start) / 1000.0;
    const bool alive = !child.exited();
    child.stop();
    if (!alive || before < 0 || after < 0) {
        std::fprintf(stderr, "process_probe: %s ended during the measurement\n", commands[0].arguments[0].c_str());
        return 1;
    }
    const double cpuSeconds = double(after - before) / double(sysconf(_SC_CLK_TCK));
    bench::report(name.c_str(), 100.0 * cpuSeconds / wallSeconds, "%");
    bench::note("%s: %.2f s of CPU in %.1f s", name.c_str(), cpuSeconds, wallSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    int result = 2;
    if (mode == "startup") result = startup(argc, argv);
    if (mode == "idle") result = idle(argc, argv);
    if (result == 2) std::fprintf(stderr, "usage: see the head of bench/process_probe.cpp\n");
    return result;
}
