#pragma once

// Key and value names of the settings tree compare ignoring ASCII case only:
// every other byte of their UTF-8 stays as it is.
inline char AfxFoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
