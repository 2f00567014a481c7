#pragma once

#include <QStringList>

// What a command-line mode prints (one line each, in order) and the exit status it ends with.
struct ModeOutput {
    QStringList lines;
    int exitStatus = 0;

    bool operator==(const ModeOutput&) const = default;
};
