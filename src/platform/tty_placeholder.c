/* Keeps the terminal library non-empty whatever its sources are. */
int tavimor_tty_placeholder;
