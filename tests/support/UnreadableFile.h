#pragma once

#include <QString>

// Makes a file unreadable to this thread for the object's lifetime while its folder still takes
// changes, as a state file left behind by a run under another user is. Root reads everything, so
// as root the thread takes an ordinary user's file-system identity instead, and that user is
// given the folder. `unreadable()` says whether opening the file now really fails.
class UnreadableFile {
public:
    explicit UnreadableFile(QString path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    bool unreadable() const;

private:
    QString m_path;
    QString m_folder;
    QString m_above;
    bool m_asRoot = false;
};
