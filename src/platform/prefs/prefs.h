#pragma once
// Saved values: the preference store (int, float and string values under text keys, in memory
// until flushed to prefs.db of the data directory in one SQLite transaction). It stands on
// SQLite and the core. Each world has its own store, which lives until the next
// InstallPreferences on it or the world's end; a damaged file is moved aside and a fresh store
// starts.

#include "platform/prefs/preference_store.h"
