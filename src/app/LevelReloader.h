#pragma once
// Hot reload (F5 in the window build): reads the running level again from its file, with its
// templates, so an edit shows without restarting. The load runs at the end of the frame like
// any scene load; a file that does not load leaves the running level as it is, and the error
// (file, JSON path or line) is what the overlay and the log show.

#include <string>

namespace rr {

class Scene;

class LevelReloader {
public:
    enum class Result { None, Reloaded, Failed };

    // Asks for the reload at the end of the coming frame. False (with error()) when the active
    // scene did not come from a file.
    bool request();
    // Call after each frame: what became of a reload asked for before it (None when none was).
    Result afterFrame();
    // The last failure's message.
    const std::string& error() const { return error_; }
    // The file the last reload read.
    const std::string& file() const { return file_; }

private:
    bool pending_ = false;
    const Scene* before_ = nullptr;
    std::string error_;
    std::string file_;
};

} // namespace rr
