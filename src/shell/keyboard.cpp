// Keyboard input: key events become flags of the game state; Enter adds energy
// and Space toggles solid walls at once. Every key-down counts, repeats included.
#include "shell/form1.h"

void TForm1::FormKeyDown(TObject*, TKey& Key, TShiftState) {
  switch (Key) {
    case VK_RETURN:
      KeySelect = true;
      Energy = AddClamped(Energy, 10);
      break;
    case VK_SPACE:
      WallsSolid = !WallsSolid;
      KeySelect = true;
      break;
    case VK_PRIOR: KeyPitchUp = true; break;
    case VK_NEXT: KeyPitchDown = true; break;
    case VK_LEFT: KeyLeft = true; break;
    case VK_UP: KeyUp = true; break;
    case VK_RIGHT: KeyRight = true; break;
    case VK_DOWN: KeyDown = true; break;
    case VK_X: KeyStrafeRight = true; break;
    case VK_Y: KeyStrafeLeft = true; break;
    default: break;
  }
}

// Key-up clears its key's flag whatever happened to it since; Enter and Space
// share KeySelect, so releasing either clears it.
void TForm1::FormKeyUp(TObject*, TKey& Key, TShiftState) {
  switch (Key) {
    case VK_RETURN:
    case VK_SPACE: KeySelect = false; break;
    case VK_PRIOR: KeyPitchUp = false; break;
    case VK_NEXT: KeyPitchDown = false; break;
    case VK_LEFT: KeyLeft = false; break;
    case VK_UP: KeyUp = false; break;
    case VK_RIGHT: KeyRight = false; break;
    case VK_DOWN: KeyDown = false; break;
    case VK_X: KeyStrafeRight = false; break;
    case VK_Y: KeyStrafeLeft = false; break;
    default: break;
  }
}
