#pragma once
// The application around the world: the command line (Options), the window and its GL context,
// the frame loop that feeds window events or an input script to the world, and the state dump
// of automated runs (Snapshot). It stands on every other platform module and on SDL2. The
// Application owns the world, the window and the preference store for the whole run; scripts
// and dumps live as long as the run.

#include "platform/app/application.h"
#include "platform/app/input_script.h"
#include "platform/app/options.h"
#include "platform/app/snapshot.h"
#include "platform/app/window.h"
