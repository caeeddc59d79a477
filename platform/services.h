#pragma once
// The display and device services that every program uses, by topic.

// Modes, text, graphics, keys, prompts and the printer: the console.
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/screen.h"

// Numbers: the text of numbers, read and written as the programs show them.
#include "platform/numbers.h"

// Files: their names, text files read by line or by item, and files
// written whole.
#include "platform/filenames.h"
#include "platform/filewriter.h"
#include "platform/textfile.h"

// Failures: the failure of a routine, its report, and the end on a signal.
#include "platform/failure.h"
#include "platform/report.h"
#include "platform/signals.h"
