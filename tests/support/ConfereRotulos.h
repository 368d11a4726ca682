#pragma once

class QWidget;

namespace velmora::test {

// No shown label of the screen displays a bare "&": a caption's "&" marks its
// shortcut letter, which a label only takes as one when it leads to a field.
void ConfereRotulos(QWidget* tela);

} // namespace velmora::test
