#pragma once

#include <QString>

// Makes a folder refuse every change (new files, renames, removals) for the object's lifetime,
// as a read-only or full disk would, even for root: the file system's immutable flag where it
// can be set, else the folder's write bits (which root ignores). `locked()` says whether the
// folder really refuses; tests skip when it does not.
class LockedFolder {
public:
    explicit LockedFolder(QString path);
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool locked() const { return m_locked; }
    void unlock();

private:
    bool refusesChanges() const;

    QString m_path;
    bool m_immutable = false;
    bool m_readOnly = false;
    bool m_locked = false;
};
