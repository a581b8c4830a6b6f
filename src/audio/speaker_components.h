#pragma once

/// Makes speakers and the vibrate manager loadable from content files.
void RegisterSpeakerComponents();
