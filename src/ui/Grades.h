#pragma once

class QTableView;

namespace velmora {

// The look every grid shares: each column as wide as its header and its values
// (a very long text is cut at a limit, never a header), one line per row with no
// wrapping, and the alignment the rows give (numbers to the right). The widths
// follow the rows as they are read, and any model the grid is given later.
void AjustaGrade(QTableView* grade);

} // namespace velmora
