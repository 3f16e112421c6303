#pragma once
// The pictures of the toolbar buttons and the program icon, drawn in code so
// that they are sharp at every size and need no image files.

#include <QIcon>
#include <QPixmap>

class CToolbarIcons {
public:
    // The icon of a command; a null icon for a command without a picture.
    static QIcon CommandIcon(int id);
    // The program's icon.
    static QIcon ProgramIcon();
    static QPixmap ProgramPixmap(int size);
};
