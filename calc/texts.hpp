#pragma once

#include <string>
#include <string_view>

namespace tempolift {

// A text the window or the page shows, and the name both look it up by.
struct NamedText {
    std::string_view name;
    std::string_view text;
};

// Every text the window and the page show of their own, in French (the
// reports are calc/table_text, calc/comparison_text and
// calc/instrument_text, whose table of instruments takes its words from
// here). A & marks the letter
// of an access key, which the window underlines while Alt is held ("&&" is a
// & itself); the page has no access keys and shows its texts without the
// mark. %1 and %2 stand for what the front end puts in. The window looks a
// text up by its name as it is compiled (text_named), the page as it is built
// (web/page_texts.cpp).
inline constexpr NamedText texts[] = {
    // Both front ends: the window's title, its panels and their fields.
    {"window_title", "BPM ↔ Demi-tons + Delta"},
    {"table_title", "Table des décalages (−N … 0 … +N)"},
    {"bpm_label", "&Base BPM"},
    {"bpm_default", "128"},
    {"span_label", "&Portée (± demi-tons)"},
    {"span_default", "12"},
    {"calculate_table", "&Calculer"},
    {"table_name", "Décalages"},
    {"shift_heading", "Δ st"},
    {"ratio_heading", "ratio"},
    {"pitch_heading", "pitch %"},
    {"bpm_heading", "BPM"},
    {"copy_table", "Copier le &tableau"},
    {"copy_failure_title", "Erreur copie"},
    {"comparison_title", "Comparer deux BPM → Transpose + Fine"},
    {"start_label", "BPM de &départ"},
    {"target_label", "BPM c&ible"},
    {"target_default", "170"},
    {"calculate_comparison", "Ca&lculer Δ"},
    {"report_name", "Résultat"},

    // The instruments' settings for the comparison: the button that shows
    // them, the view's title, table and headings, and the words of its rows
    // (the command line's table of instruments has these too).
    {"show_instruments", "I&nstruments"},
    {"instruments_title", "Réglages par instrument"},
    {"instruments_heading", "De %1 à %2 BPM, le réglage le plus proche sur chaque instrument :"},
    {"instrument_table_name", "Instruments"},
    {"instrument_heading", "Instrument"},
    {"transpose_range_heading", "Plage du transpose"},
    {"fine_step_heading", "Pas du fine"},
    {"fine_range_heading", "Plage du fine"},
    {"transpose_heading", "Transpose"},
    {"fine_heading", "Fine"},
    {"obtained_bpm_heading", "BPM obtenu"},
    {"bpm_off_heading", "Écart BPM"},
    {"cents_off_heading", "Écart cents"},
    {"note_heading", "Remarque"},
    {"transpose_by_note", "note jouée"},
    {"transpose_any", "sans limite"},
    {"transpose_held", "Transpose au bout de sa plage, le fine fait le reste."},
    {"out_of_reach", "Hors de portée : le réglage le plus proche."},
    {"no_note", "aucune"},  // what screen readers hear of an empty remark
    {"close", "&Fermer"},
    // Both front ends: the loop's dialog, whose tempo becomes the start tempo.
    {"loop_button", "B&oucle…"},
    {"loop_title", "Tempo d’une boucle"},
    {"loop_hint", "Le tempo de la boucle devient le BPM de départ."},
    {"loop_length_label", "&Durée"},
    {"loop_length_unit_name", "Unité de la durée"},
    {"loop_seconds", "secondes"},
    {"loop_samples", "échantillons"},
    {"loop_rate_label", "&Fréquence (Hz)"},
    {"loop_rate_default", "44100"},
    {"loop_beats_label", "&Contient"},
    {"loop_beats_unit_name", "Unité des temps"},
    {"loop_beats", "temps"},
    {"loop_bars", "mesures"},
    {"loop_beats_per_bar_label", "Temps par &mesure"},
    {"loop_beats_per_bar_default", "4"},
    {"loop_apply", "&Appliquer"},
    {"loop_cancel", "Annuler"},
    {"loop_failure_title", "Boucle invalide"},

    // The window: failures of its handlers, the header image, the table's
    // menu and whole-row box, and the names screen readers read.
    {"calculation_failure_title", "Erreur calcul"},
    {"update_failure_title", "Erreur de mise à jour"},    // the start field following Base BPM
    {"whole_row_failure_title", "Erreur d’affichage"},   // the table's whole-row box
    {"out_of_memory", "mémoire insuffisante"},
    {"image_missing", "(image introuvable)"},
    {"image_unreadable", "(impossible de lire l’image)"},
    {"image_file_missing", "fichier introuvable"},
    {"image_file_unreadable", "le fichier ne se lit pas"},
    {"image_format_unknown", "format d’image non reconnu"},
    {"image_damaged", "image endommagée"},
    {"image_error_unknown", "erreur inconnue"},
    {"banner_name", "Bannière tempolift"},
    {"table_menu_name", "Menu du tableau"},
    {"copy_chosen_rows", "&Copier les lignes choisies"},
    {"choose_all_rows", "Tout c&hoisir"},
    {"menu_separator_name", "Séparateur"},
    {"show_whole_row", "&Voir la ligne entière…"},
    {"chosen_rows", "%1 lignes choisies"},  // a choice of several rows, as screen readers say it
    {"whole_row_title", "Ligne %1"},
    {"whole_row_value", "%1 : %2"},  // a heading, then its value
    {"base_row_reading", "ligne de base"},
    {"window_body_name", "Bannière et panneaux"},
    {"window_scroller_name", "Contenu de la fenêtre"},
    // A scroll area's parts: the part, then whose it is ("Partie visible du résultat").
    {"of_the_window", "de la fenêtre"},
    {"of_the_table", "du tableau"},
    {"of_the_report", "du résultat"},
    {"visible_part", "Partie visible"},
    {"horizontal_scrolling", "Défilement horizontal"},
    {"horizontal_bar", "Barre horizontale"},
    {"vertical_scrolling", "Défilement vertical"},
    {"vertical_bar", "Barre verticale"},
    {"message_buttons_name", "Boutons"},
    {"error_sign_name", "Erreur"},
    {"information_sign_name", "Information"},

    // The page: its description, its notes, the span's arrows and keys, and
    // why its core could not start.
    {"page_description", "Calculateur exact de tempo et de hauteur pour l’audio rééchantillonné"},
    {"scripts_needed", "Cette page calcule avec JavaScript : activez-le dans le navigateur pour qu’elle fonctionne."},
    {"new_version", "Une nouvelle version de la page est prête."},
    {"reload", "Recharger"},
    // The banner, as text: the name and what it is for.
    {"banner_title", "tempolift"},
    {"banner_tagline", "BPM ↔ demi-tons · Renoise · Ableton"},
    {"span_up_name", "Portée + 1"},
    {"span_down_name", "Portée − 1"},
    {"span_keys", "Flèches haut et bas : ± 1 ; Page précédente et Page suivante : ± 10 ; de 1 à 48"},
    {"message_ok", "OK"},
    {"core_failure", "(le calcul n’a pas pu démarrer : %1)"},
    {"failure_detail", "Détail : %1"},
    {"no_network", "pas de connexion au réseau"},
    {"file_unreachable", "le fichier %1 est injoignable"},
    {"file_unreadable", "le fichier %1 est illisible"},
    {"no_webassembly", "ce navigateur n’exécute pas WebAssembly"},
    {"calculation_stopped", "le calcul s’est arrêté"},
    {"copy_command_failed", "document.execCommand('copy') a échoué."},
};

// The text of that name. A name that is not in the list does not compile.
consteval std::string_view text_named(std::string_view name)
{
    for (const NamedText& named : texts) {
        if (named.name == name) {
            return named.text;
        }
    }
    throw "no text of that name";
}

enum class MessageKind { information, critical };

// A message box: its sign, its title and its text.
struct Message {
    std::string_view name;
    MessageKind kind;
    std::string_view title;
    std::string_view text;
};

// Every message box whose text is known beforehand. The window's other boxes
// title a failure's own description ("Erreur copie" and the reason).
inline constexpr Message messages[] = {
    {"invalid_bpm", MessageKind::critical, "BPM invalide", "Entre un BPM positif (ex: 128 ou 172.5)."},
    {"invalid_pair", MessageKind::critical, "Entrées invalides", "Entre deux BPM positifs (ex: 128 et 170)."},
    {"copied", MessageKind::information, "Copié", "Tableau copié dans le presse-papiers (tabulé)."},
    // A loop's fields that give it no tempo (calc/loop_tempo), each with its example.
    {"invalid_loop_seconds", MessageKind::critical, text_named("loop_failure_title"),
     "Entre une durée positive en secondes (ex: 7.5 ou 7,5)."},
    {"invalid_loop_samples", MessageKind::critical, text_named("loop_failure_title"),
     "Entre un nombre entier positif d’échantillons (ex: 330750)."},
    {"invalid_loop_rate", MessageKind::critical, text_named("loop_failure_title"),
     "Entre une fréquence entière et positive, en Hz (ex: 44100 ou 48000)."},
    {"invalid_loop_beats", MessageKind::critical, text_named("loop_failure_title"),
     "Entre un nombre entier positif de temps (ex: 16)."},
    {"invalid_loop_bars", MessageKind::critical, text_named("loop_failure_title"),
     "Entre un nombre entier positif de mesures (ex: 4)."},
    {"invalid_loop_beats_per_bar", MessageKind::critical, text_named("loop_failure_title"),
     "Entre un nombre entier positif de temps par mesure (ex: 4 ou 3)."},
    {"loop_out_of_range", MessageKind::critical, text_named("loop_failure_title"),
     "Cette boucle donne un tempo trop grand ou trop petit pour être calculé."},
    // The page's, when the browser refuses the clipboard or the copy fails otherwise.
    {"copy_refused", MessageKind::critical, text_named("copy_failure_title"),
     "Le navigateur a refusé l’accès au presse-papiers (permission refusée)."},
    {"copy_failed", MessageKind::critical, text_named("copy_failure_title"),
     "Le tableau n’a pas pu être copié dans le presse-papiers."},
};

// The message of that name. A name that is not in the list does not compile.
consteval const Message& message_named(std::string_view name)
{
    for (const Message& message : messages) {
        if (message.name == name) {
            return message;
        }
    }
    throw "no message of that name";
}

// The name itself, once found in the list as it is compiled: what a decision
// hands a front end, which shows the message of that name (find_message in
// the window, the page's own copy of the list). The page's core carries the
// name alone, not the list.
consteval std::string_view message_name(std::string_view name)
{
    static_cast<void>(message_named(name));  // a name not in the list does not compile
    return name;
}

// The message of a name known only as the program runs; nullptr for a name
// not in the list.
const Message* find_message(std::string_view name);

// The text as shown without access keys: each & that marks one is left out,
// "&&" is a &.
std::string without_access_key(std::string_view text);

}  // namespace tempolift
