#pragma once

namespace platform {

enum class Cursor { Arrow, Wait };

// The mouse cursor of the whole application (IDC_ARROW, IDC_WAIT).
void SetCursor(Cursor cursor);

// The cursor set last; lets tests see that a save ends with the arrow.
Cursor CurrentCursor();

}  // namespace platform
