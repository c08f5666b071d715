// Turns the window's keyboard events into down and up events of InputManager's logical keys.
#pragma once

union SDL_Event;

// Called by the event pump for every event it takes from the queue, whatever its kind. Answers 1
// when the event is consumed (the pump then neither offers it to the menu accelerators nor passes
// it on), 0 otherwise. Key events are consumed unless Alt is held (without Ctrl) or the key is
// F10, so that Alt combinations reach the accelerators; text input is never consumed. Any event
// brings the six modifier keys up to date.
int translateKeyEvent(const SDL_Event& event);

// Forgets the remembered modifier and character-key states, as at program start.
void resetKeyTranslation();
