#pragma once

#include "ResourceOutput.h"

#include <QImage>

#include <vector>

// One picture showing every resource picture written, by group, each fitted into a cell
// over a checkerboard (so that transparency shows) with its path beneath.
QImage drawContactSheet(const std::vector<ResourceOutput::Written>& pictures);
