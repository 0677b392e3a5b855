#pragma once

// The settings store's file: reading it into a tree, replacing it by a tree's
// text safely beside other processes, and the file times that tell whether a
// tree kept in memory still stands for it.

#include "framework/settings/CRegistryTree.h"

#include <string>

#include <sys/stat.h>
#include <time.h>

namespace AfxRegistryFile
{
// Creates the folder and the missing ones above it, private to the user.
bool MakeFolders(const std::string& strFolder);
// Reads the file into tree; a missing file is an empty tree. Holds the lock.
// Only a regular file is read, never waited for; pSeen is its status taken a
// moment before, or null. bSetAside tells that a damaged or oversized file
// was moved out of the way.
bool LoadTree(const std::string& strFilePath, const struct stat* pSeen, CRegistryTree& tree,
              bool& bSetAside);
// Removes the leftovers of interrupted writes beside the settings file.
// Holds the store's lock.
void RemoveStaleTemporaries(const std::string& strFilePath);
// The file that a write of the store replaces: where a symbolic link leads
// (AfxFollowLinks), or the name itself.
std::string StoreTarget(std::string strPath);
enum class SaveResult
{
    Saved,
    Failed,
    OtherOwner, // the file is another user's, and a new one would be this user's
};
// Replaces the file by the tree's text, atomically. Holds the store's lock.
SaveResult SaveTree(const std::string& strStorePath, const CRegistryTree& tree);

// The coarsest step of file times on the file systems a settings folder may
// live on (FAT's is two seconds; ext4's and tmpfs's a clock tick).
constexpr long kFileTimeStepSeconds = 2;
bool operator<(const timespec& a, const timespec& b);
bool SameTime(const timespec& a, const timespec& b);
timespec SecondsBefore(timespec tm, long nSeconds);
// Whether every later change of the file is sure to show in its status.
bool IsSettled(const struct stat& st, const timespec& tmBefore);
timespec Now();
} // namespace AfxRegistryFile
