#pragma once

class QMessageBox;
class QWidget;

// Shows the critical "Size Limit" alert, "Set the width and height to a value between 0
// and <limit>.", as a sheet on `window` (application-modal without one) and returns at
// once. The box deletes itself when the user dismisses it; the pointer is for callers
// that watch it.
QMessageBox* pictureSetSizeOverflowAlertSheet(QWidget* window, int limit);
