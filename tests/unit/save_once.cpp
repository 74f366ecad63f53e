// One save, as the program makes it, of the content of a file: for tests
// that stop a save part-way. Exits 0 when the save succeeded.
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "config/file_save.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string content(std::istreambuf_iterator<char>(in), {});
    ignoreWriteSignals();
    // Straight out: nothing after the save may count as one of its calls.
    ::_exit(saveFile(argv[1], content) ? 0 : 1);
}
