#pragma once
// Typed characters of a numeric box pass through FilterNumericKey: a key it refuses is
// dropped. Keys that type nothing (arrows, Delete, Tab, shortcuts) pass unchanged.
class QKeyEvent;
class QLineEdit;

void InstallNumericKeyFilter(QLineEdit* box, bool allowMinus);

// True when a key press would type a character FilterNumericKey refuses (or one outside
// ASCII); for windows that already filter their boxes' events themselves.
bool NumericKeyRefused(const QKeyEvent& key, bool allowMinus);
