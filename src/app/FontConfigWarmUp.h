#pragma once

#include <thread>

// Reads the system's font configuration on a second core while the toolkit starts on the first.
// Loading that configuration (its XML files and caches) is the largest single step before the first
// frame, and nothing of it depends on the toolkit, so the two overlap. wait() must come before the
// first use of fonts: the font library would otherwise load the configuration a second time in
// parallel and throw one copy away. Where the system has no fontconfig, nothing happens.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration has been read (at once after the first call).
    void wait();

private:
    std::thread m_thread;
};
