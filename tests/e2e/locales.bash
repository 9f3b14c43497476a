# Shared by the end-to-end scripts that run the program in locales other than
# UTF-8: the pane read back with the line-drawing set as the glyphs it stands
# for, and a Latin-1 locale to run in. Source it after tmux_common.bash.

# The pane with its colours; cells drawn from the line-drawing set (tmux keeps
# such a cell as the set's letter, between SO and SI) read back as the glyphs
# they stand for, and the shifts into and out of the set dropped.
decoded_pane() {
    pane -e | perl -CSD -Mutf8 -ne '
        my %acs = (l => "┌", k => "┐", m => "└", j => "┘", q => "─", x => "│", t => "├",
                   u => "┤", w => "┬", v => "┴", n => "┼", a => "▒", "0" => "█", "-" => "↑",
                   "." => "↓", "+" => "→", "," => "←", "`" => "◆", f => "°", g => "±",
                   y => "≤", z => "≥", "{" => "π", "}" => "£", "~" => "•");
        my ($out, $set) = ("", 0);
        while (length) {
            if (s/^(\e\[[0-9;]*m)//) { $out .= $1; next }
            s/^(.)//s;
            if ($1 eq "\x0e") { $set = 1 } elsif ($1 eq "\x0f") { $set = 0 }
            else { $out .= $set && exists $acs{$1} ? $acs{$1} : $1 }
        }
        print $out;'
}

# A Latin-1 locale: one the system has, or else one made in $VK_WORK/locales
# (then LOCPATH must name that directory); nothing when neither can be had.
latin1_locale() {
    local name
    name=$(locale -a 2>/dev/null | grep -iE '\.(iso-?8859-?1|latin-?1)$' | head -1)
    if [ -n "$name" ]; then
        echo "$name"
        return
    fi
    mkdir -p "$VK_WORK/locales"
    if localedef -i en_US -f ISO-8859-1 "$VK_WORK/locales/en_US.ISO-8859-1" >/dev/null 2>&1 &&
        [ "$(LOCPATH="$VK_WORK/locales" LC_ALL=en_US.ISO-8859-1 locale charmap 2>/dev/null)" = ISO-8859-1 ]; then
        echo "en_US.ISO-8859-1"
    fi
}

# Have the shell find the locales made here, or forget them again (1 or 0).
use_made_locales() {
    [ -d "$VK_WORK/locales" ] || return 0
    if [ "$1" = 1 ]; then type_line "export LOCPATH='$VK_WORK/locales'"; else type_line "unset LOCPATH"; fi
}
