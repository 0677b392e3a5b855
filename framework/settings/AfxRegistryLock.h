#pragma once

// The settings store's lock: an exclusive lock on the lock file beside the
// settings file, taken by each operation or held across several by a
// CRegistry::CBatch of this process.

#include <string>

// The store's lock, held while the object lives, or borrowed from the batch
// that holds it already.
class CStoreLock
{
public:
    explicit CStoreLock(const std::string& strFilePath);
    ~CStoreLock();
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

    bool IsHeld() const { return m_bBorrowed || m_fd >= 0; }

private:
    int m_fd = -1;
    bool m_bBorrowed = false;
};

// The batch hold of the store's lock that is in force for the file, or 0.
unsigned long CurrentHold(const std::string& strFilePath);
