#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// What CFile::GetStatus tells of a file.
struct CFileStatus
{
    std::time_t m_mtime = 0;
    std::uint64_t m_size = 0;
    unsigned char m_attribute = 0; // CFile::Attribute bits
    std::string m_szFullName;      // the full path, links kept
};
