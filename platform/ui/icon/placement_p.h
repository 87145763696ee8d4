#pragma once

// Where the icon and its menu go on the screen: plain geometry.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

// How far a window's `frame` must go to lie wholly on `screen` (its upper
// left corner on it, where it is larger).
QPoint IntoScreen(const QRect& frame, const QRect& screen);

// Where a menu of `menu` size opens for the icon at `icon` on `screen`: below
// the icon, else above it, else to its right, else to its left, the first
// place where it fits whole; else below, held on the screen.
QPoint PlaceMenu(const QRect& icon, const QSize& menu, const QRect& screen);

}  // namespace platform
