#pragma once

namespace ferrolind {

// What cut or copy made of the selection: the clipboard is the selection itself.
enum class ClipboardMode { None = 0, Copy = 1, Cut = 2 };

}  // namespace ferrolind
