#pragma once
// Typed characters of a numeric box pass through FilterNumericKey: a key it refuses is
// dropped. Keys that type nothing (arrows, Delete, Tab, shortcuts) pass unchanged.
class QLineEdit;

void InstallNumericKeyFilter(QLineEdit* box, bool allowMinus);
