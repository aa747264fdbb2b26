#pragma once

#include <Qt>

// The frame of every dialog: a title with only the close box, not resizable.
constexpr Qt::WindowFlags Dialog_Rahmen = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
