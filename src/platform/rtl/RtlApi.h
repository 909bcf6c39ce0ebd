// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything of the package services that a host or a package may call is marked with RTL_API; the
// rest of the library stays hidden, so that two modules never bind to each other's internals.
#define RTL_API __attribute__((visibility("default")))
