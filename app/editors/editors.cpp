/*
 * Builds every system-page editor from the console's parts and the link. Members are built in
 * declaration order, so the preset cores (modes_, files_) exist before the mode and file panels
 * that take them. The file panel then creates and lists the preset folders.
 */
#include "app/editors/editors.h"

#include "app/editors/editor_link.h"

namespace kdsp {

Editors::Editors(MainWindow& window, const EditorParts& console, EditorLink& link,
                 Prompter& prompter, const PresetFolders& presets)
    : modes_(console.model, prompter, link), files_(presets, console.model.store(), prompter, link),
      keys_(console.bindings, console.focus, console.edits, console.cues),
      lock_(window, console.model.viewValues(), console.bindings, console.selectTab, prompter,
            console.language, link, console.cues),
      codes_(window, console.bindings, console.cues, console.selectTab),
      modePanel_(window, console.bindings, console.modes, modes_, console.language, link,
                 console.cues),
      filePanel_(window, files_, console.language, console.showWholeImage, console.cues) {
    // Runs only once every member is built. A file group whose sheet is built later lists itself
    // when the panel takes it.
    filePanel_.prepare();
}

} // namespace kdsp
