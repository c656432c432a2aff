// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_LEGACYDATABASE_H
#define APP_PREDICTION_LEGACYDATABASE_H

// The legacy prediction database, a Jet (Access) file with the tables
// Wordtable (word, probability) and Twoword (word1, word2, probability),
// read once for its conversion through mdbtools' mdb-export, run by
// argument list.

#include <string>
#include <vector>

#include "app/prediction/wpmodule.h"

namespace WPModule {

class JetDatabaseReader : public LegacyDatabaseReader {
 public:
  bool Read(const std::string& path, std::vector<Word>& words, std::vector<Pair>& pairs) override;
};

// One table as mdb-export writes it (a header line of column names, then
// one row a line, fields separated by tabs): the named columns of each
// row, in the order asked; false when a column is missing.
bool ParseExportedTable(const std::string& output, const std::vector<std::string>& columns,
                        std::vector<std::vector<std::string>>& rows);

}  // namespace WPModule

#endif  // APP_PREDICTION_LEGACYDATABASE_H
