// The reading kept.
//
// The run's text dump, as the program writes it to a file at a terminal
// (`squarebox > reading.txt`): each screen it waited on, and the last.
// «Сохранить» saves it once the program has read the date (its result
// screens are on) and after the run's end.
const saveButton = document.getElementById('save');

function saveReading(run) {
  const blob = new Blob(run.reading, {type: 'text/plain;charset=utf-8'});
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = run.edition + '.txt';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}
saveButton.addEventListener('click', () => {
  if (current) saveReading(current);
});
