// Dialogs, standard controls and message boxes.
