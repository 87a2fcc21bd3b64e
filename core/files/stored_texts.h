#pragma once
// Files keep their texts in Windows-1252: a character it lacks is stored as '?'.
#include <string>
#include <vector>

// Tells the engineer in one message which of the texts the file cannot hold exactly and how
// they are stored. Each text is told once per run, so saving the same project again is quiet.
void TellTextsNotStoredExactly(const std::vector<std::string>& texts, const std::string& file);

// Two texts name the same thing once stored (a product name read back from a file against the
// list's own name).
bool SameStoredText(const std::string& a, const std::string& b);
