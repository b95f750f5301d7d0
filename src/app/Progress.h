#pragma once

// Long computations report how far they are and can be stopped: the callback
// gets the done share (0..1) and returns false to stop, which ends the
// computation with `Stopped`.

#include <exception>
#include <functional>

namespace quintaro {

using Progress = std::function<bool(double)>;

struct Stopped : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};

}  // namespace quintaro
