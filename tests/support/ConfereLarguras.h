#pragma once

class QWidget;

namespace velmora::test {

// Every single-line field of a shown screen (every page of its tabs) is sized by
// the field-width rule, and none is wider than its content needs by more than a
// small margin: a masked field than its mask, a text than its column's length
// (names capped), a list than a name. Only the long texts of a row stretch.
void ConfereLarguras(QWidget* tela);

} // namespace velmora::test
