// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Takes the numbers of the standard descriptors 0-2 that the program was
// started without, with /dev/null opened against their direction: the
// standard input write-only, the standard output and error read-only. Using
// them then fails as it would have on the closed descriptor, but the next
// file, socket or display connection the program opens cannot take their
// number and receive its messages. Call first thing in main. False when
// one could not be taken.
bool takeClosedStandardDescriptors();
