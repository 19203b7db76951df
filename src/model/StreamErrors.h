#pragma once

#include <stdexcept>

// Failures of the byte streams behind the program's own files.
class EReadError : public std::runtime_error {
public:
    EReadError() : std::runtime_error("Stream read error") {}
};

class EWriteError : public std::runtime_error {
public:
    EWriteError() : std::runtime_error("Stream write error") {}
};

class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
