// The settings that travel with the part as its string attributes.
#pragma once

namespace hlm {

// Reads the settings from the work part's attributes into the dialog and the
// option modules.
void initValues(int dialog_id);
// Writes every setting back as attributes of the work part.
void saveValues(int dialog_id);

}  // namespace hlm
