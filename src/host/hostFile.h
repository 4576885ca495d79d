// Files and the standard streams as the host opens, reads and writes them:
// always as bytes, never translated. A file is a small integer on both
// hosts (on Windows the C runtime's number for a handle, which is read and
// written through the handle itself, so no text mode ever applies, not even
// to the standard streams). Every failure leaves lastSystemError() set.
#pragma once

#include <cstddef>
#include <string>

// -1 on failure.
int openForReading(const std::string& name);
// Created when missing, truncated when it exists.
int createForWriting(const std::string& name);
// The count read, 0 at end of input, -1 on failure.
long readFromFile(int fd, char* buf, size_t n);
bool writeToFile(int fd, const char* data, size_t n);
bool closeFile(int fd);

// For the compare tool, which compares regular files only: any other kind
// is refused with notRegularFile, or with the host's code for a directory.
constexpr int notRegularFile = -1;
int openRegularFile(const std::string& name, int& error);
bool fileSize(int fd, long long& size);
// Whether error says that there is no file of that name.
bool isMissingFile(int error);
