#pragma once

#include <QRect>

namespace aquivo {

// Window layouts are given in twips; 15 twips make a pixel at 96 dpi.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

constexpr QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace aquivo
