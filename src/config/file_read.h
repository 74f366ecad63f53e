// Reading a plain file's bytes from the start to the end.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Puts up to room bytes into buffer and returns how many; 0 for the end.
using ByteFill = std::function<std::size_t(char* buffer, std::size_t room)>;

// Opens path once and, when it is a plain file, calls read with a fill that
// gives the file's bytes in order; a read error counts as the end. False,
// without calling read, when it cannot be opened or is no plain file (a
// folder, a FIFO, a device).
bool readPlainFile(const std::string& path, const std::function<void(const ByteFill& fill)>& read);
