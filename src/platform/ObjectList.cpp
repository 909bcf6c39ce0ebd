// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ObjectList.h"

#include <string>

// Puts the refused index into the what() text and keeps it for Index().
EListError::EListError(int aIndex)
    : std::out_of_range("List index out of bounds (" + std::to_string(aIndex) + ")"), oIndex(aIndex) {}
