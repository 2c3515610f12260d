#pragma once

#include <QTranslator>

#include <memory>
#include <vector>

// The program's string tables, in the resources folder's "translations": the English table
// of the texts the program looks up by a key ("CHANGE_IMAGE" shows as "Change Image"), then
// the table of the user's language when one is there. Texts looked up by their English text
// need no table; without one they answer themselves.
namespace StringTables {

// Installs the tables into the application, the user's language last so that it is asked
// first. The tables stay installed while the answer lives; the program keeps it to the end.
std::vector<std::unique_ptr<QTranslator>> install();

} // namespace StringTables
