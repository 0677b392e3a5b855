#pragma once

#include <cstdint>
#include <string>

// The creation record that a window's PreCreateWindow may change and whose
// address WM_CREATE hands to OnCreate.
struct CREATESTRUCT
{
    void* lpCreateParams = nullptr;
    std::uint32_t style = 0;
    std::uint32_t dwExStyle = 0;
    std::string lpszClass;
    std::string lpszName;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    unsigned nID = 0;
};
