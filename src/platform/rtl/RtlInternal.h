// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Between the parts of the package services, not for hosts or packages.

// Takes off the registry every class whose record lies in the module loaded at aInstance, so that
// no class outlives the code and data of its module.
void UnregisterModuleClasses(const void* aInstance);
