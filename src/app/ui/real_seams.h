#pragma once
// The program's own seams: real message boxes, file dialogs, the desktop's
// "open" and the system clock.

#include "data/seams.h"

void installRealSeams();

// The icon and buttons of a message box for a seam's icon (used by the
// prompter and by screens that build their own boxes).
class QWidget;
QWidget* activeDialogParent();

// Gives a message box the seam's caption, icon and text; the text is plain.
class QMessageBox;
void prepareMessageBox(QMessageBox& box, const Prompt& prompt);
