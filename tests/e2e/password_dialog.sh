#!/usr/bin/env bash
# "/a" through the real Pellow.scr: the password change dialog as a user
# meets it, stand-alone; the password it stores opens it the next time.
source "$(dirname "$0")/lib.bash"

# box_of DIALOG ID: hwnd of the child control with this id.
box_of() { tool children "$1" | awk -v id="$2" '$2 == id { print $1; exit }'; }
# field DIALOG ID N: the Nth field (1 = hwnd) of the control's line.
field_of() { tool children "$1" | awk -v id="$2" -v n="$3" '$2 == id { print $n; exit }'; }
# enabled DIALOG ID: 1 or 0. The text may hold blanks, so count from the end.
enabled_of() { tool children "$1" | awk -v id="$2" '$2 == id { print $(NF-6); exit }'; }
info_text() { tool children "$1" | awk -v id="$INFO_ID" '$2 == id' | sed -E 's/^[0-9]+ [0-9]+ [^ ]+ "(.*)" [01] [0-9]+ [01] .*$/\1/'; }

SAISIE0=200 SAISIE1=201 SAISIE2=202 OK_ID=1 CANCEL_ID=2 INFO_ID=213

# No stored password: the old box is off, the new one is typed twice.
reset_registry
pid=$(start_saver "/a")
dlg=$(tool find "$pid" '*' 'Qui tu es toi ?' 10000 || echo none)
check "\"/a\" opens \"Qui tu es toi ?\"" "$([ "$dlg" != none ] && echo yes)" yes
if [ "$dlg" != none ]; then
  check "only one window" "$(tool windows "$pid" | grep -vc tooltips_class32)" 1
  children=$(tool children "$dlg")
  for caption in "Ancien mot de passe" "Nouveau mot de passe" "Confirmer" "&OK" "&Annuler"; do
    check_contains "caption \"$caption\"" "$children" "\"$caption\""
  done
  check "no password: the old box is disabled" "$(enabled_of "$dlg" $SAISIE0)" 0
  check "no password: the new box is enabled" "$(enabled_of "$dlg" $SAISIE1)" 1
  tool settext "$(box_of "$dlg" $SAISIE1)" "Mot2passe" >/dev/null
  tool settext "$(box_of "$dlg" $SAISIE2)" "Mot2passe" >/dev/null
  tool click "$(box_of "$dlg" $OK_ID)" >/dev/null
  box=$(tool find "$pid" '#32770' Pellow 10000 || echo none)
  check "OK shows a message" "$([ "$box" != none ] && echo yes)" yes
  if [ "$box" != none ]; then
    check_contains "the success message" "$(tool children "$box")" "Le mot de passe a été changé avec succès."
    check "the dialog is hidden behind the message" "$(tool windows "$pid" | grep -c 'Qui tu es toi')" 0
    tool close "$box" >/dev/null
  fi
  check "the program ends after the message" "$(wait_exit "$pid")" 0
  check "every setting is saved" "$(reg_get "$SETTINGS_KEY" SpriteCount)" 8
  check "the protection flag is left alone" "$(reg_get "$SETTINGS_KEY" PassActif)" FALSE
fi

# Next time the stored password must be typed first.
pid=$(start_saver "/a")
dlg=$(tool find "$pid" '*' 'Qui tu es toi ?' 10000 || echo none)
if [ "$dlg" != none ]; then
  check "stored password: the old box is enabled" "$(enabled_of "$dlg" $SAISIE0)" 1
  check "stored password: Locked" "$(enabled_of "$dlg" $SAISIE1)$(enabled_of "$dlg" $OK_ID)" 00
  tool settext "$(box_of "$dlg" $SAISIE0)" "mot2passe" >/dev/null
  check "the other case keeps it Locked" "$(enabled_of "$dlg" $SAISIE1)" 0
  check "and asks for the old password" "$(info_text "$dlg")" "Saisissez votre ancien mot de passe !"
  tool settext "$(box_of "$dlg" $SAISIE0)" "Mot2passe" >/dev/null
  check "the stored password unlocks" "$(enabled_of "$dlg" $SAISIE1)$(enabled_of "$dlg" $OK_ID)" 11
  check "and says so" "$(info_text "$dlg")" "Vous pouvez changer le mot de passe !"
  tool click "$(box_of "$dlg" $CANCEL_ID)" >/dev/null
  check "Annuler ends the program" "$(wait_exit "$pid")" 0
else
  check "\"/a\" opens again" no yes
fi

finish
