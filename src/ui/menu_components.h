#pragma once

/// Makes the menus, panels and their widgets loadable from content files.
void RegisterMenuComponents();
