// The update check's result window as the add-on's resources lay it out:
// every item shown, item 3 with the "checking" text. For the tests and the
// benchmark that run a check without the add-on's bundle.
#pragma once

namespace OrvaTest {

inline const char kResultDialog[] = R"(
dialog 32755 655 172
title "Updates"
item 1 button 515 132 120 28
item 2 button 385 132 120 28
item 3 text 20 20 615 24
  text "Checking..."
item 4 text 20 52 465 24
item 5 button 495 48 140 28
item 6 text 20 88 465 24
item 7 button 495 84 140 28
)";

} // namespace OrvaTest
