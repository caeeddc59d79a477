#pragma once
// The display and device services that every program uses: the console
// (screen, keyboard, prompts, printer), number text, text files, the
// failure report and the end on a signal.

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/numbers.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/textfile.h"
